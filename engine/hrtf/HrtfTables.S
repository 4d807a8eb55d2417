// Embeds the tables that tools/hrir_tables writes into the build tree; the blob directory
// is on this file's include path. Keeping them as raw bytes keeps the build fast.

.macro hrtf_table name
    .global orvo_hrtf_\name
#ifdef __ELF__
    // A plug-in links this library into a shared object that should not export the tables
    // (a Windows DLL exports only what is marked for export).
    .hidden orvo_hrtf_\name
    .type orvo_hrtf_\name, @object
#endif
    .balign 64
orvo_hrtf_\name:
    .incbin "\name\().bin"
#ifdef __ELF__
    .size orvo_hrtf_\name, . - orvo_hrtf_\name
#endif
.endm

#ifdef __ELF__
.section .rodata
#else
.section .rdata, "dr"
#endif
hrtf_table azimuths
hrtf_table left44100
hrtf_table right44100
hrtf_table left48000
hrtf_table right48000
hrtf_table left88200
hrtf_table right88200
hrtf_table left96000
hrtf_table right96000

#ifdef __ELF__
.section .note.GNU-stack,"",@progbits
#endif
