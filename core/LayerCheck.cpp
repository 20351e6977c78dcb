// The program of the layer checks (core/CMakeLists.txt): it only has to link.
int main() {
    return 0;
}
