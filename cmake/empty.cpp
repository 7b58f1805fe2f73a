// The shared library of the folders' code has no source of its own (CMakeLists.txt).
