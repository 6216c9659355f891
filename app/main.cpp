// The timelamp program: boots the engine on the data folder and runs the boot scene.

#include "app/Options.h"
#include "app/Session.h"

#include <iostream>

// Exits with 0 after a full run or --help, 2 when the arguments do not parse, 1 when the state
// dump cannot be written, and otherwise with the status Session::start gave.
int main(int argc, char** argv) {
    std::string error;
    auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "timelamp: " << error << "\n";
        return 2;
    }
    // Answered before a Session exists, so no engine is started.
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }

    app::Session session(*options);
    if (int status = session.start(error); status != 0) {
        std::cerr << "timelamp: " << error << "\n";
        return status;
    }
    while (!session.done()) session.step();
    if (!session.finish()) {
        std::cerr << "timelamp: --dump-state: " << options->dumpStateFile << " cannot be written\n";
        return 1;
    }
    return 0;
}
