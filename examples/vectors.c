/* Vector basics in C89: aligned blocks, copy, scale, dot product and the
   statuses of a failed call. Every call is by its readable name. */
#include <stdio.h>
#include <stdlib.h>

#include "zel32.h"

#define COUNT 1000

int main(void) {
    float* a;
    float* b;
    float dot = 0, largest = 0;
    Status status;
    int k, ok;

    printf("zel32 %s\n", ZEL32_VERSION_STRING);

    /* Blocks aligned to 32 bytes; any float array works too. */
    a = (float*)zel32_malloc_aligned(COUNT * sizeof(float));
    b = (float*)zel32_malloc_aligned(COUNT * sizeof(float));
    if (a == NULL || b == NULL) {
        printf("vectors: no memory\n");
        return EXIT_FAILURE;
    }
    for (k = 0; k < COUNT; ++k) a[k] = (float)(k % 16);

    /* b = a / 4, then a . b and the largest element of b: exact in float. */
    status = zel32_copy_floats(a, b, COUNT);
    if (status == STATUS_OK) status = zel32_scale_floats_inplace(0.25f, b, COUNT);
    if (status == STATUS_OK) status = zel32_dot_product(a, b, COUNT, &dot);
    if (status == STATUS_OK) status = zel32_find_max(b, COUNT, &largest);
    printf("dot product %g, largest %g: %s\n", dot, largest, zel32_status_name(status));
    ok = status == STATUS_OK && dot == 19255.0f && largest == 3.75f;

    /* A failed check writes nothing and says why. */
    status = zel32_copy_floats(NULL, b, COUNT);
    printf("copy_floats(NULL, ...): %s (%s)\n", zel32_status_name(status), zel32_status_text(status));
    ok = ok && status == STATUS_NULL_POINTER && b[1] == 0.25f;

    zel32_free_aligned(a);
    zel32_free_aligned(b);
    printf("vectors: %s\n", ok ? "ok" : "FAILED");
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
