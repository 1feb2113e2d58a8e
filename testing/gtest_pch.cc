// The test programs' shared precompiled header (GoogleTest) is built with
// this program; it holds no tests of its own.
