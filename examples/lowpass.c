/* A low-pass FIR filter over a stream that arrives in blocks of varied size.

   The taps are designed in double by the window method (cutoff in cycles per
   sample, 0 < cutoff < 0.5) and converted to float for the state; the state
   carries the delay line from block to block, so the blocks together give
   the same output as one convolution of the whole stream. */
#include <math.h>

#include "check.h"

#define TAPS 101
#define LENGTH 8000
#define CUTOFF 0.1   /* cycles per sample */
#define PASS 0.02    /* a tone in the pass band */
#define STOP 0.3     /* a tone in the stop band */

static const double kPi = 3.14159265358979323846;

/* The amplitude of the tone at frequency f in x[0..n-1], n a whole number of its periods. */
static double tone_amplitude(const float* x, int n, double f) {
    double c = 0, s = 0;
    for (int k = 0; k < n; ++k) {
        c += x[k] * cos(2 * kPi * f * k);
        s += x[k] * sin(2 * kPi * f * k);
    }
    return 2 * sqrt(c * c + s * s) / n;
}

int main(void) {
    static double design[TAPS];
    static float taps[TAPS], input[LENGTH], output[LENGTH];

    check(zel32_design_fir_lowpass(CUTOFF, design, TAPS, WINDOW_HAMMING, 1), "design_fir_lowpass");
    check(zel32_double_to_float_saturate(design, taps, TAPS), "double_to_float_saturate");

    /* Up and down factors of 1: a single-rate filter; a NULL delay line starts from silence. */
    FirState* state = NULL;
    check(zel32_fir_create_state(&state, taps, TAPS, 1, 0, 1, 0, NULL), "fir_create_state");

    for (int n = 0; n < LENGTH; ++n) input[n] = (float)(cos(2 * kPi * PASS * n) + cos(2 * kPi * STOP * n));

    /* Source, destination and state must not overlap: no in-place filtering. */
    static const int block_sizes[] = {1, 7, 64, 500, 1024, 3, 2000, 130};
    const int size_count = sizeof block_sizes / sizeof block_sizes[0];
    for (int done = 0, b = 0; done < LENGTH; ++b) {
        int count = block_sizes[b % size_count];
        if (count > LENGTH - done) count = LENGTH - done;
        check(zel32_fir_filter_block(input + done, output + done, count, state), "fir_filter_block");
        done += count;
    }
    check(zel32_fir_free_state(state), "fir_free_state");

    /* The whole stream convolved directly, in double. */
    double worst = 0;
    for (int n = 0; n < LENGTH; ++n) {
        double y = 0;
        for (int k = 0; k < TAPS && k <= n; ++k) y += (double)taps[k] * input[n - k];
        if (fabs(output[n] - y) > worst) worst = fabs(output[n] - y);
    }

    /* Past the first TAPS outputs: 3000 samples, whole periods of both tones. */
    const double pass = tone_amplitude(output + 1000, 3000, PASS);
    const double stop = tone_amplitude(output + 1000, 3000, STOP);
    printf("largest difference from direct convolution: %.2e\n", worst);
    printf("pass band tone: amplitude %.6f, stop band tone: %.2e (%.1f dB)\n", pass, stop, 20 * log10(stop));

    if (worst > 1e-4 || fabs(pass - 1) > 1e-3 || stop > 1e-3) {
        printf("lowpass: FAILED\n");
        return EXIT_FAILURE;
    }
    printf("lowpass: ok\n");
    return EXIT_SUCCESS;
}
