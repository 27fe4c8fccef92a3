// The command line: the fuzz input is split at zero bytes into the arguments.
#include "settings/options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const size_t kMaxArguments = 64;

bool sizeAllowed(int size, int fallback)
{
    return (size >= 0 && size <= 2000) || size == fallback;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1, "skarrow");
    std::string word;
    for (size_t i = 0; i < size && words.size() < kMaxArguments; ++i)
    {
        if (data[i] == 0)
        {
            words.push_back(word);
            word.clear();
        }
        else
            word += static_cast<char>(data[i]);
    }
    if (words.size() < kMaxArguments)
        words.push_back(word);

    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const Options options = parseOptions(static_cast<int>(words.size()), argv.data());
    // Whatever -r said, the window is never larger than the game accepts.
    if (!sizeAllowed(options.width, 1024) || !sizeAllowed(options.height, 768))
        std::abort();
    return 0;
}
