// The game binary with the test fixtures' behaviours registered, for command-line tests.

#include <string>
#include <vector>

#include "app/game.hpp"
#include "support/sequence_probe.hpp"

int main(int argc, char** argv) {
    return app::runGame(std::vector<std::string>(argv + 1, argv + argc),
                        testing_support::registerProbe);
}
