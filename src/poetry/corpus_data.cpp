// The packed corpus, linked in as it is (it is compressed already).
#ifndef JM_POEMS_FILE
#error "JM_POEMS_FILE must name data/poetry/poems.qz"
#endif

asm(".section .rodata\n"
    ".balign 16\n"
    ".global jm_poems_begin\n"
    "jm_poems_begin:\n"
    ".incbin \"" JM_POEMS_FILE "\"\n"
    ".global jm_poems_end\n"
    "jm_poems_end:\n"
    ".byte 0\n"
    ".previous\n");
