// Writes the embedded table's real brotli streams as the brotli fuzz target's seed corpus: the
// decoder library itself carries no coverage instrumentation, so without real streams to mutate
// the fuzzer rarely gets past a stream's first bytes.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/generated_content.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_brotli_seeds DIR\n");
        return 2;
    }
    for (const auto& asset : kelto::generated::embedded_assets()) {
        std::string name(asset.key.substr(1));
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        std::ofstream out(std::string(argv[1]) + "/" + name + ".br", std::ios::binary);
        out.write(reinterpret_cast<const char*>(asset.stream.data()),
                  static_cast<std::streamsize>(asset.stream.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write the seed for %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
