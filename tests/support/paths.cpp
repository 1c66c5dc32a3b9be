/*
 * Lists the processor paths that can run here, from the detected feature bits, and names them for
 * test output. The list is built on the first call and kept, so later changes to detection do not
 * alter it.
 */
#include "support/paths.h"

#include "frame/cpu.h"

namespace zel32::test {

const std::vector<int>& available_paths() {
    static const std::vector<int> paths = [] {
        std::vector<int> out{PATH_GENERIC};
        FeatureMask f{0, 0};
        // If this returns false, the generic path stands alone.
        if (build_feature_mask(&f)) {
            if (f.low & FEATURE_SSE2) out.push_back(PATH_SSE2);
            if (f.low & FEATURE_SSE3) out.push_back(PATH_SSE3);
            if (f.low & FEATURE_SSSE3) out.push_back(PATH_SSSE3);
            if (f.low & FEATURE_SSE41) {
                out.push_back(PATH_SSE41);
                out.push_back(PATH_AVX);
            }
        }
        return out;
    }();
    return paths;
}

const char* path_name(int path) {
    // Indexed by path number, so the order must follow the PATH_ constants.
    static const char* const names[] = {"generic", "sse2", "sse3", "ssse3", "sse41", "avx"};
    return (path >= 0 && path < kPathCount) ? names[path] : "?";
}

}  // namespace zel32::test
