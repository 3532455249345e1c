// ICU's data for a program that links ICU's common library without it (zynedit, see
// tools/CMakeLists.txt). The common library finds its data through one symbol, which such a
// program answers with an empty package; the system's data library is then given to ICU
// when a converter or the host-name mapping first needs it, so that a page whose text needs
// no converter never maps it. Every opening of ICU data in the library goes through
// zynIcuDataReady. A program linked with ICU's shared libraries has its data from the start,
// and nothing is done for it.
#pragma once

// Called by such a program before anything else: ICU's data is to come from the system's
// data library.
void zynIcuDataFromSystemLibrary();

// Whether ICU's data can be opened: true at once for a program that has it linked; for a
// program that asked for the system's library, the library is loaded on the first call
// (from any thread), and false when it cannot be.
bool zynIcuDataReady();
