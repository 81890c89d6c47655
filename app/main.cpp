// Wild Cargo: a livestock-truck driving game.

#include <string>
#include <vector>

#include "app/game.hpp"

int main(int argc, char** argv) {
    return app::startGame(std::vector<std::string>(argv + 1, argv + argc));
}
