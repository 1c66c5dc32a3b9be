// Element loads and stores at any byte address, for the scaling code of one
// path: included inside that path's namespace, so each object keeps its own
// copy (compiled for its own instruction set) with internal linkage.
namespace {

template <typename T>
T load(const unsigned char* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

template <typename T>
void store(unsigned char* p, T x) {
    std::memcpy(p, &x, sizeof x);
}

}  // namespace
