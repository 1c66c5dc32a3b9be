/* 44.1 kHz to 48 kHz: a 160/147 multirate FIR state.

   48000 / 44100 = 160 / 147. The state puts the inputs on a fine grid of
   160 x 44.1 kHz (input p at fine position 160 p + up_phase, zeros between),
   filters there and keeps every 147th fine sample (output m at fine position
   147 m + down_phase). A call with count filters count*147 inputs into
   count*160 outputs. The taps are a low-pass at the fine rate that removes
   the images above 20 kHz; the zeros between the inputs cost a factor of 160
   in level, which the taps must make up: the state does not. */
#include <math.h>

#include "check.h"

#define UP 160
#define DOWN 147
#define IN_RATE 44100
#define OUT_RATE 48000               /* IN_RATE * UP / DOWN */
#define FINE_RATE (IN_RATE * UP)     /* 7.056 MHz */
#define TAPS (32 * UP + 1)           /* 32 taps per output; odd: a delay of (TAPS-1)/2 fine samples */
#define CALL_COUNT 15                /* 2205 inputs and 2400 outputs a call */
#define TONE 1000.0                  /* Hz */

static const double kPi = 3.14159265358979323846;

int main(void) {
    static double design[TAPS];
    static float taps[TAPS], input[IN_RATE], output[OUT_RATE];  /* one second */

    check(zel32_design_fir_lowpass(20000.0 / FINE_RATE, design, TAPS, WINDOW_BLACKMAN, 1), "design_fir_lowpass");
    check(zel32_double_to_float_saturate(design, taps, TAPS), "double_to_float_saturate");
    check(zel32_scale_floats_inplace((float)UP, taps, TAPS), "scale_floats_inplace");

    /* Phases 0: input 0 and output 0 both at fine position 0; a NULL delay line starts from silence. */
    FirState* state = NULL;
    check(zel32_fir_create_state(&state, taps, TAPS, UP, 0, DOWN, 0, NULL), "fir_create_state");

    for (int p = 0; p < IN_RATE; ++p) input[p] = (float)(0.5 * sin(2 * kPi * TONE * p / IN_RATE));
    for (int call = 0; call < IN_RATE / (CALL_COUNT * DOWN); ++call) {
        check(zel32_fir_filter_block(input + call * CALL_COUNT * DOWN, output + call * CALL_COUNT * UP, CALL_COUNT,
                                     state),
              "fir_filter_block");
    }
    check(zel32_fir_free_state(state), "fir_free_state");

    /* Output m is at fine position 147 m, behind the filter's delay: the same
       1 kHz tone at 48 kHz. Checked once the filter has its whole span. */
    double worst = 0;
    for (int m = TAPS / DOWN + 1; m < OUT_RATE; ++m) {
        const double t = (double)(DOWN * m - (TAPS - 1) / 2) / FINE_RATE;
        const double want = 0.5 * sin(2 * kPi * TONE * t);
        if (fabs(output[m] - want) > worst) worst = fabs(output[m] - want);
    }
    printf("%d samples at 44.1 kHz -> %d samples at 48 kHz\n", IN_RATE, OUT_RATE);
    printf("largest difference from a 1 kHz tone of amplitude 0.5 at 48 kHz: %.2e\n", worst);
    if (worst > 1e-4) {
        printf("resample: FAILED\n");
        return EXIT_FAILURE;
    }
    printf("resample: ok\n");
    return EXIT_SUCCESS;
}
