// The shared library `app` is assembled from the module archives; this file
// only gives the target a source of its own.
