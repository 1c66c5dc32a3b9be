/* The spectrum of three tones with the real FFT.

   A forward transform of N = 2^order real samples gives the packed spectrum
   [R0, R(N/2), Re1, Im1, ..., Re(N/2-1), Im(N/2-1)]: bins 0 and N/2 are real,
   bins 1 to N/2-1 are complex. Scaled by 1/N (SCALE_FORWARD_BY_N), a cosine
   of amplitude A on bin k (0 < k < N/2) gives |X[k]| = A/2. */
#include <math.h>

#include "check.h"

#define ORDER 10
#define N (1 << ORDER)

static const double kPi = 3.14159265358979323846;

struct Tone {
    int bin;
    double amplitude;
};

int main(void) {
    static const struct Tone tones[] = {{37, 1.0}, {100, 0.5}, {301, 0.125}};
    const int tone_count = sizeof tones / sizeof tones[0];
    static float signal[N], spectrum[N], amplitude[N / 2 + 1];

    for (int n = 0; n < N; ++n) {
        double x = 0;
        for (int t = 0; t < tone_count; ++t) x += tones[t].amplitude * cos(2 * kPi * tones[t].bin * n / N);
        signal[n] = (float)x;
    }

    /* One record serves every transform of this size; a work buffer of the
       size it asks for saves an allocation per call (NULL works too). */
    RealFftSpec* spec = NULL;
    check(zel32_real_fft_create_spec(&spec, ORDER, SCALE_FORWARD_BY_N, HINT_NONE), "real_fft_create_spec");
    int bytes = 0;
    check(zel32_real_fft_get_buffer_size(spec, &bytes), "real_fft_get_buffer_size");
    void* buffer = bytes > 0 ? zel32_malloc_aligned(bytes) : NULL;
    check(zel32_real_fft_forward(signal, spectrum, spec, buffer), "real_fft_forward");
    zel32_free_aligned(buffer);
    check(zel32_real_fft_free_spec(spec), "real_fft_free_spec");

    /* Unpack into tone amplitudes: twice the magnitude, except at 0 and N/2. */
    amplitude[0] = fabsf(spectrum[0]);
    amplitude[N / 2] = fabsf(spectrum[1]);
    for (int k = 1; k < N / 2; ++k) amplitude[k] = 2 * hypotf(spectrum[2 * k], spectrum[2 * k + 1]);

    /* Every bin above the noise floor must be one of the tones, at its amplitude. */
    int found = 0, failed = 0;
    for (int k = 0; k <= N / 2; ++k) {
        if (amplitude[k] < 1e-3f) continue;
        double want = 0;
        for (int t = 0; t < tone_count; ++t) {
            if (tones[t].bin == k) want = tones[t].amplitude;
        }
        const int ok = fabs(amplitude[k] - want) < 1e-4;
        printf("bin %3d: amplitude %.6f (expected %.6f)%s\n", k, amplitude[k], want, ok ? "" : "  FAILED");
        found += want > 0;
        failed += !ok;
    }
    if (found != tone_count || failed) {
        printf("tones: FAILED (%d of %d tones found)\n", found, tone_count);
        return EXIT_FAILURE;
    }
    printf("tones: ok\n");
    return EXIT_SUCCESS;
}
