// The high-score file: the fuzz input is the file's text.
#include "files/score_table.h"

#include <cstdint>
#include <cstdlib>
#include <list>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::list<HighScore> table;
    ScoreTable::read(in, table);
    // Three numbers and their separators take at least six bytes per entry.
    if (table.size() > size / 6 + 1)
        std::abort();
    for (const HighScore& entry : table)
        if (entry.accuracy != 0.0f)
            std::abort();
    return 0;
}
