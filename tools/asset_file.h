#pragma once
// How every generator puts a file into the data folder: never in place, so an
// interrupted build leaves the old file or the whole new one, never half a file
// that the next build would trust (see replace_file.h).
#include <irrlicht.h>

#include <string>

// Replaces the file at `path` with `bytes`; false after one line naming the file.
bool writeAssetFile(const std::string& path, const std::string& bytes);

// Encodes the image through the engine's writers (the extension of `path` picks
// the format; `quality` is the JPEG quality) and replaces the file with it as
// writeAssetFile does. The image stays the caller's.
bool writeImageFile(irr::video::IVideoDriver* driver, irr::video::IImage* image,
                    const std::string& path, irr::u32 quality = 0);
