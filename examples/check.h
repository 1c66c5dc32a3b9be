/* Shared by the examples: a failed call stops the program with the name and
   the meaning of the status it returned. */
#ifndef ZEL32_EXAMPLE_CHECK_H
#define ZEL32_EXAMPLE_CHECK_H

#include <stdio.h>
#include <stdlib.h>

#include "zel32.h"

static void check(Status status, const char* call) {
    if (status != STATUS_OK) {
        fprintf(stderr, "%s: %s: %s\n", call, zel32_status_name(status), zel32_status_text(status));
        exit(EXIT_FAILURE);
    }
}

#endif
