/* A caller of the public headers, compiled (not linked) as C89, C99, C11
   and C++ with every warning an error: the readable names, the status names
   and texts, and the version. Built for Windows, it includes the Windows
   headers first, whose STATUS_NO_MEMORY zel32.h replaces. */
#if defined(_WIN32)
#include <windows.h>
#endif
#include "zel32.h"
#include "zel32.h" /* a second time: the include guard */

typedef char zel32_no_memory_is_the_librarys[STATUS_NO_MEMORY == -9 ? 1 : -1];
typedef char zel32_version_is_three_numbers[ZEL32_VERSION_MAJOR >= 0 && ZEL32_VERSION_MINOR >= 0 &&
                                            ZEL32_VERSION_PATCH >= 0 ? 1 : -1];

const char* zel32_headers_caller(float* data, int count, const char** text);

/* The version when every call passes, else the failing status's name and,
   in *text, its text. */
const char* zel32_headers_caller(float* data, int count, const char** text) {
    FftSpec* spec = 0;
    ComplexFloat* block = (ComplexFloat*)zel32_malloc_aligned(count * (int)sizeof(ComplexFloat));
    int bytes = 0;
    Status status = zel32_scale_floats_inplace(0.5f, data, count);
    if (status == STATUS_OK) status = zel32_fft_create_spec(&spec, 6, SCALE_INVERSE_BY_N, HINT_NONE);
    if (status == STATUS_OK) status = zel32_fft_get_buffer_size(spec, &bytes);
    if (status == STATUS_OK) status = zel32_fft_forward(block, block, spec, 0);
    if (status == STATUS_OK) status = zel32_fft_inverse_inplace(block, spec, 0);
    if (spec != 0) zel32_fft_free_spec(spec);
    zel32_free_aligned(block);
    *text = zel32_status_text(status);
    return status == STATUS_OK ? "zel32 " ZEL32_VERSION_STRING : zel32_status_name(status);
}
