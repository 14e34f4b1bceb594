; LOWMEM.COM NAME: writes the first 1280 bytes of memory to NAME, for tests in
; DOSBox: the interrupt vector table (0000:0000, 256 vectors of offset and
; segment) and the BIOS data area (0040:0000, among it the keyboard buffer's
; head at 041Ah and tail at 041Ch).
;
; Exit code 0, or 1 when NAME cannot be written.

%include "pc_services.inc"

        cpu     8086
        org     100h

LowBytes            equ 1280
ExitWritten         equ 0
ExitFailed          equ 1

; ----------------------------------------------------------------------------
; Start: the program.
;
; Call with:  the command tail at PspTail
; Returns:    never; ends with ExitWritten or ExitFailed
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        cld
        mov     si, PspTail
        call    SkipBlanks
        call    CutName
        jc      Fail

        ; Copy first, so that the file operations do not stand in the picture.
        push    ds
        xor     si, si
        mov     ds, si
        mov     di, Buffer
        mov     cx, LowBytes / 2
        cli
        rep     movsw
        sti
        pop     ds

        mov     si, Buffer
        mov     cx, LowBytes
        call    WriteFile
        jc      Fail
        mov     ax, (DosTerminate << 8) | ExitWritten
        int     DosInt
Fail:
        mov     ax, (DosTerminate << 8) | ExitFailed
        int     DosInt

%include "helper_routines.inc"

Buffer:
