#include "asset_file.h"

#include "files/replace_file.h"

#include <cstdio>
#include <cstring>

using namespace irr;

namespace
{
// The engine's image writers write to a file object; this one keeps the bytes,
// so the image reaches the disk through replaceFile like every other asset.
class MemoryWriteFile : public io::IWriteFile
{
public:
    explicit MemoryWriteFile(const io::path& name) : Name(name) {}

    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        if (Position + sizeToWrite > Bytes.size())
            Bytes.resize(Position + sizeToWrite);
        std::memcpy(&Bytes[Position], buffer, sizeToWrite);
        Position += sizeToWrite;
        return static_cast<s32>(sizeToWrite);
    }
    bool seek(long finalPos, bool relativeMovement) override
    {
        const long target = relativeMovement ? static_cast<long>(Position) + finalPos : finalPos;
        if (target < 0)
            return false;
        Position = static_cast<size_t>(target); // past the end, as a file: the gap reads as zeros
        return true;
    }
    long getPos() const override { return static_cast<long>(Position); }
    const io::path& getFileName() const override { return Name; } // the writers pick the format by it

    std::string Bytes;

private:
    io::path Name;
    size_t Position = 0;
};
} // namespace

bool writeAssetFile(const std::string& path, const std::string& bytes)
{
    if (replaceFile(path, bytes))
        return true;
    std::printf("Could not write %s\n", path.c_str());
    return false;
}

bool writeImageFile(video::IVideoDriver* driver, video::IImage* image, const std::string& path,
                    u32 quality)
{
    MemoryWriteFile* file = new MemoryWriteFile(path.c_str());
    const bool encoded = driver->writeImageToFile(image, file, quality);
    const bool written = encoded && writeAssetFile(path, file->Bytes);
    file->drop();
    if (!encoded)
        std::printf("Could not encode the image %s\n", path.c_str());
    return written;
}
