; LEAVE.COM n: stays resident with all the memory DOS gave it but the last n KiB
; (decimal), so that the programs after it find about n KiB free, less their
; environment.  For tests in DOSBox of a program's memory check.  It keeps that
; memory until DOSBox ends.
;
; Exit code 0 once resident, 1 when it has less than n KiB to give back.

%include "pc_services.inc"

        cpu     8086
        org     100h

KeepAtLeast         equ 20h             ; paragraphs: the PSP and this code
ExitResident        equ 0
ExitTooLittle       equ 1

; ----------------------------------------------------------------------------
; Start: the program.
;
; Call with:  the command tail at PspTail
; Returns:    never; ends with ExitResident or ExitTooLittle
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        cld
        mov     si, PspTail
        call    SkipBlanks
        call    ReadDecimal
        mov     cl, 6                   ; KiB to paragraphs
        shl     ax, cl
        mov     bx, [PspMemoryEnd]
        mov     dx, cs
        sub     bx, dx
        sub     bx, ax
        jb      Fail
        cmp     bx, KeepAtLeast
        jb      Fail
        mov     dx, bx
        mov     ax, (DosKeepResident << 8) | ExitResident
        int     DosInt
Fail:
        mov     ax, (DosTerminate << 8) | ExitTooLittle
        int     DosInt

%include "helper_routines.inc"
