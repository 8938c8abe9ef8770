// Writes the village sample's content into the first folder, and the pedlar's package files into the second.
#include "Generator.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: village_content OUTPUT_FOLDER PEDLAR_PACKAGE_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        village::writeTerrain(folder);
        village::writeSounds(folder);
        village::writeGroups(folder);
        village::writeVillagers(folder);
        const std::filesystem::path pedlar(argv[2]);
        std::filesystem::create_directories(pedlar);
        village::writePedlarPackage(pedlar);
    } catch (const std::exception& failure) {
        std::cerr << "village_content: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
