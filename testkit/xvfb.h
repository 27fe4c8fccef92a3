#pragma once
// A private X server for tests and benchmarks that need a real window.
#include <sys/types.h>

#include <string>

// Starts Xvfb on a free display and stops it again.
class Xvfb
{
public:
    explicit Xvfb(const char* screen = "1024x768x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid > 0; }
    const std::string& display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};
