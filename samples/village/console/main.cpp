// The debug console: started by the game with "-<window>", it listens under the title that the
// game looks for, prints every line it is sent until it is asked to close, then exits.

#include <rk/os/ConsoleChannel.h>
#include <rk/os/Text.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>

namespace {

constexpr int kUsageError = 2;
constexpr int kChannelError = 1;

/// The window number after the leading '-' of the argument; false when it is not one.
bool parseWindowArgument(std::string_view argument, std::int32_t& window) {
    if (argument.size() < 2 || argument.front() != '-')
        return false;
    argument.remove_prefix(1);
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), window);
    return error == std::errc() && end == argument.data() + argument.size();
}

void printRecord(const rk::os::ConsoleRecord& record) {
    std::cout << '[' << record.kind << "] " << rk::os::toUtf8(record.text) << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    std::int32_t window = 0;
    if (argc != 2 || !parseWindowArgument(argv[1], window)) {
        std::cerr << "usage: rk_debug_console -<window>" << std::endl;
        return kUsageError;
    }
    const std::string title = rk::os::toGbk("调试控制台[") + std::to_string(window) + "]";
    std::string reason;
    const auto listener = rk::os::ConsoleListener::listen(title, &reason);
    if (!listener) {
        std::cerr << "rk_debug_console: " << reason << std::endl;
        return kChannelError;
    }
    return listener->run(printRecord) ? 0 : kChannelError;
}
