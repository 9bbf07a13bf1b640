/* A stand-in updater for the launch tests: it only records how it was started, into the
 * file named by KORVEN_TEST_UPDATER_LOG (Windows: its raw command line; Linux: one
 * argument per line), then ends. Built as the payload, it writes "payload" first.
 * Padding keeps it well above the 1024-byte download minimum on every toolchain. */
#include <stdio.h>
#include <stdlib.h>
#if defined(_WIN32)
#include <windows.h>
#endif

const char korven_test_updater_padding[4096] = "korven test updater";

int main(int argc, char** argv) {
    const char* log = getenv("KORVEN_TEST_UPDATER_LOG");
    if (log == NULL || log[0] == '\0') return 2;
    char temp[4096];
    snprintf(temp, sizeof temp, "%s.part", log);
    FILE* f = fopen(temp, "wb");
    if (f == NULL) return 3;
#if defined(KORVEN_TEST_PAYLOAD)
    fputs("payload\n", f);
#endif
#if defined(_WIN32)
    (void)argc;
    (void)argv;
    fputs(GetCommandLineA(), f);
#else
    for (int i = 0; i < argc; ++i) fprintf(f, "%s\n", argv[i]);
#endif
    fprintf(f, "%s", korven_test_updater_padding[0] == 'k' ? "" : "?");
    fclose(f);
    /* Appears whole or not at all. */
    remove(log);
    return rename(temp, log) == 0 ? 0 : 4;
}
