#pragma once

// Icon group of the program (images from 16 to 256 pixels).
#define IDI_APP_ICON 101
