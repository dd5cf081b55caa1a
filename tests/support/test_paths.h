// Where the tests find the source tree, the PNG conformance files and the programs they run.
// Each is written at configure time into a generated file of its own, so that the compilation
// of every other file is the same whatever folder the project is built in, and a cache of
// compilations (ccache) serves a fresh clone elsewhere.
#pragma once

namespace vk::test {

extern const char* const kSourceDir;       // the project's folder
extern const char* const kConformanceDir;  // the folder that holds pngsuite/
// The built programs, in the test programs that run them.
extern const char* const kCliPath;
extern const char* const kGuiPath;

}  // namespace vk::test
