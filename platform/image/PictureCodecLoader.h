// Finds and loads the picture codec module (PictureCodec.h) once per process, on the first
// picture operation, from the first of: the running program's own folder, the build tree it
// was built in, the installed library folder beside the program's bin folder, the program's
// own library search path (the run path the installed package links into every program) and
// the library folder the build was configured to install into. No environment variable is
// needed. A module that is missing, cannot be loaded or answers another interface number
// leaves pictureCodec() null, so every picture operation fails as a bad picture would; the
// reason is told once on stderr and kept in pictureCodecProblem().
#pragma once

#include <string>

namespace ZynImage {

class PictureCodec;

// The codec, loaded on the first call (thread-safe); null when no usable module was found.
PictureCodec* pictureCodec();
// Why pictureCodec() answered null; empty while it answers a codec or before it was asked.
std::string pictureCodecProblem();

// Tests only: from now on the module is looked for at path alone (empty: the usual places),
// and the codec found so far is forgotten (a loaded module stays loaded).
void setPictureCodecModuleForTesting(const std::string& path);

}  // namespace ZynImage
