; HOLD.COM: holds a batch file at a moment whose screen a test in DOSBox
; photographs.
;
;   HOLD NAME   makes the empty file NAME, then waits for the space bar
;               through the BIOS, which shows nothing, and deletes NAME again:
;               the test sees the file, takes the screen's picture and types a
;               space, and sees by the file's going that it came.  Other keys
;               are passed over: DOSBox at times hands its screenshot key,
;               Ctrl-F5, to the PC as well
;
; Exit code 0, or 1 without a name or for a file it cannot make or delete.  It
; changes nothing on the screen.

%include "pc_services.inc"

        cpu     8086
        org     100h

ExitDone            equ 0
ExitFailed          equ 1

; ----------------------------------------------------------------------------
; Start: the program: makes the file, waits for a space, deletes the file.
;
; Call with:  the command tail at PspTail
; Returns:    never; ends with ExitDone or ExitFailed
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        cld
        mov     si, PspTail
        call    SkipBlanks
        call    CutName
        jc      Fail
        push    dx
        xor     cx, cx                  ; no bytes: the file alone is the sign
        call    WriteFile
        pop     dx
        jc      Fail
.key:
        mov     ah, KeyboardRead
        int     KeyboardInt
        cmp     al, Blank
        jne     .key
        mov     ah, DosDeleteFile
        int     DosInt
        jc      Fail
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt
Fail:
        mov     ax, (DosTerminate << 8) | ExitFailed
        int     DosInt

%include "helper_routines.inc"
