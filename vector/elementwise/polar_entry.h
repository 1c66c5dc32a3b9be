// cartesian_to_polar of one path, included inside its namespace after its
// complex_magnitude and complex_phase. Both halves always run, so a failing
// magnitude half still leaves the phases written; the first failure is the
// result.
Status ZEL32_CALL cartesian_to_polar(const ComplexFloat* src, float* magnitude, float* phase, int count) {
    const Status magnitude_status = complex_magnitude(src, magnitude, count);
    const Status phase_status = complex_phase(src, phase, count);
    return magnitude_status != STATUS_OK ? magnitude_status : phase_status;
}
