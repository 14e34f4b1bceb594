; INJECT.COM: makes one event happen in the middle of a later program's DOS call,
; for tests in DOSBox of how that program copes.  It stays resident, hooked into
; DosInt, and on the n-th call of the chosen function (counted from its own end)
; does one of:
;
;   INJECT B ff n      Ctrl-Break: a key ('a') is put in the keyboard buffer and
;                      BreakInt is called, as the BIOS does; then the call goes on
;   INJECT C ff n cc   a critical error: CriticalErrorInt is called as DOS calls
;                      it, with the code cc (hexadecimal) in DI; the call then
;                      fails with FailedOnCriticalError, as when the handler
;                      answers fail
;   INJECT K ff n      Ctrl-C as DOS detects it: ControlCInt is called
;   INJECT Z ff n      a divide error: DivideErrorInt, from a division by zero
;
; ff is the function (AH, hexadecimal), n the count (decimal, 1 to 65535).  After
; its event it only passes calls on.  Exit code 0 once resident, 1 for a command
; it does not know.

%include "pc_services.inc"

        cpu     8086
        org     100h

EventBreak          equ 'B'
EventCritical       equ 'C'
EventControlC       equ 'K'
EventDivide         equ 'Z'

InjectedScanCode    equ 1Eh             ; the key A
InjectedCharacter   equ 'a'
; AH for CriticalErrorInt: fail, retry and ignore allowed; AL the drive, C:.
CriticalAllowed     equ 38h
CriticalDrive       equ 2
FailedOnCriticalError equ 83            ; the DOS error of a call failed through it
ExitResident        equ 0
ExitUnknownCommand  equ 1

        jmp     Install

; --- The resident part.
OldInt21        dd 0
Armed           db 0
Event           db 0
Function        db 0
Count           dw 0
CriticalCode    db 0

; ----------------------------------------------------------------------------
; Int21Hook: DosInt while resident.  Counts the calls of Function and on the
; Count-th one disarms itself and makes Event happen; every call then goes on
; to DOS, but for a critical error, which fails it.
;
; Call with:  a DOS call's registers
; Returns:    what DOS returns; after a critical error AX = FailedOnCriticalError
;             and CF set
; Affects:    what DOS changes
; ----------------------------------------------------------------------------

Int21Hook:
        cmp     byte [cs:Armed], 0
        je      .pass
        cmp     ah, [cs:Function]
        jne     .pass
        dec     word [cs:Count]
        jnz     .pass
        mov     byte [cs:Armed], 0
        cmp     byte [cs:Event], EventBreak
        je      CtrlBreak
        cmp     byte [cs:Event], EventCritical
        je      CriticalError
        cmp     byte [cs:Event], EventControlC
        je      CtrlC
        cmp     byte [cs:Event], EventDivide
        je      DivideError
.pass:
        jmp     far [cs:OldInt21]

; The events, each entered from Int21Hook with the DOS call's registers.
CtrlBreak:
        push    ax
        push    cx
        mov     ah, KeyboardStore
        mov     cx, (InjectedScanCode << 8) | InjectedCharacter
        int     KeyboardInt
        pop     cx
        pop     ax
        int     BreakInt
        jmp     Int21Hook.pass

CriticalError:
        push    di
        mov     di, [cs:CriticalCode]
        and     di, 00FFh
        mov     ax, (CriticalAllowed << 8) | CriticalDrive
        int     CriticalErrorInt
        pop     di
        mov     ax, FailedOnCriticalError
        sti
        stc
        retf    2                       ; back to the caller with the carry flag set

CtrlC:
        int     ControlCInt
        jmp     Int21Hook.pass

DivideError:
        push    ax
        push    cx
        mov     ax, 1
        xor     cl, cl
        div     cl
        pop     cx
        pop     ax
        jmp     Int21Hook.pass

ResidentEnd:

; ----------------------------------------------------------------------------
; Install: read the command, hook DosInt and stay resident with the part up to
; ResidentEnd.
;
; Call with:  the command tail at PspTail
; Returns:    never; ends with ExitResident or ExitUnknownCommand
; Affects:    everything
; ----------------------------------------------------------------------------

Install:
        cld
        mov     si, PspTail
        call    SkipBlanks
        lodsb
        and     al, 0DFh                ; a capital
        mov     [Event], al
        call    SkipBlanks
        call    ReadHex
        mov     [Function], al
        call    SkipBlanks
        call    ReadDecimal
        test    ax, ax
        jz      Fail
        mov     [Count], ax
        cmp     byte [Event], EventCritical
        jne     .known
        call    SkipBlanks
        call    ReadHex
        mov     [CriticalCode], al
.known:
        mov     al, [Event]
        cmp     al, EventBreak
        je      .hook
        cmp     al, EventCritical
        je      .hook
        cmp     al, EventControlC
        je      .hook
        cmp     al, EventDivide
        jne     Fail
.hook:
        mov     byte [Armed], 1
        mov     ax, (DosGetVector << 8) | DosInt
        int     DosInt
        mov     [OldInt21], bx
        mov     [OldInt21 + 2], es
        mov     ax, (DosSetVector << 8) | DosInt
        mov     dx, Int21Hook
        int     DosInt
        mov     dx, (ResidentEnd - $$ + 100h + 15) / 16
        mov     ax, (DosKeepResident << 8) | ExitResident
        int     DosInt
Fail:
        mov     ax, (DosTerminate << 8) | ExitUnknownCommand
        int     DosInt

%include "helper_routines.inc"
