# Every external library the project uses, as one imported target each.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Concurrent Svg Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark-gfm)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_package(GIF REQUIRED)

add_library(dexaro::icu ALIAS PkgConfig::ICU)
add_library(dexaro::cmark ALIAS PkgConfig::CMARK)
add_library(dexaro::qrencode ALIAS PkgConfig::QRENCODE)
add_library(dexaro::stb ALIAS PkgConfig::STB)
add_library(dexaro::zlib ALIAS PkgConfig::ZLIB)
add_library(dexaro::gif ALIAS GIF::GIF)

# Shared compile settings for every target of the project.
add_library(dexaro_flags INTERFACE)
target_compile_features(dexaro_flags INTERFACE cxx_std_20)
target_compile_options(dexaro_flags INTERFACE -Wall -Wextra)
target_include_directories(dexaro_flags INTERFACE ${PROJECT_SOURCE_DIR})

# Product code spells out every text conversion; tests may use plain literals.
add_library(dexaro_strict INTERFACE)
target_link_libraries(dexaro_strict INTERFACE dexaro_flags)
target_compile_definitions(dexaro_strict INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                   QT_NO_URL_CAST_FROM_STRING)
