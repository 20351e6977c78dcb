// swm-sim: simulated shadow-flicker module.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::fputs("usage: swm-sim (--tcp [HOST:]PORT | --pty LINK) [options]\n", stderr);
    return 1;
}
