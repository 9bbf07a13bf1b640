// korven_lv2_descriptions: writes the LV2 bundle's descriptions (manifest, plug-in, UI,
// presets) into the given folder, from the parameter table and the model's programs.
// Each file is written beside its name and renamed over it only when whole.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bundle_names.h"
#include "descriptions.h"

namespace {

namespace fs = std::filesystem;

void writeWhole(const fs::path& path, const std::string& text) {
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korven_lv2_descriptions BUNDLE_FOLDER\n");
        return 2;
    }
    try {
        using namespace korven::lv2;
        const fs::path folder = argv[1];
        fs::create_directories(folder);
        const std::vector<PortDescription> ports = describePorts();
        const std::vector<FactoryProgram> programs = factoryPrograms();
        writeWhole(folder / pluginFileName(), pluginText(ports));
        writeWhole(folder / uiFileName(), uiText());
        writeWhole(folder / presetsFileName(), presetsText(ports, programs));
        writeWhole(folder / manifestFileName(), manifestText(static_cast<int>(programs.size())));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korven_lv2_descriptions: %s\n", e.what());
        return 1;
    }
    return 0;
}
