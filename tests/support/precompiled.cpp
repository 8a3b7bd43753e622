// The headers nearly every test file includes are compiled once, into this program's precompiled
// header, and every test program reuses it (see tests/CMakeLists.txt). It is a program, not a
// library, so that the header is compiled for programs (position-independent executables).
int main() { return 0; }
