; LAUNCH.COM: starts a program with a command tail given byte for byte and
; keeps a snapshot of the screen at every key request the program makes and at
; its end, for the Viewer's tests in DOSBox.
;
;   LAUNCH [/N] [/R rr] PROGRAM SNAPFILE [HEX]
;
;   PROGRAM   the program to start, with its path and extension
;   SNAPFILE  the file the snapshots go to when the program has ended
;   HEX       the program's command tail, two hexadecimal digits a byte:
;             "202F73" is " /s"; nothing is the empty tail
;   /N        start the program with standard output closed
;   /R rr     put the cursor at row rr (hexadecimal), column 0, first
;
; A shell passes what is typed after a program's name on in its own way; this
; program hands the tail to DosExecute, which copies it into the new
; program's PSP as it stands, so the program sees exactly the bytes given.
; Standard input and output are inherited, redirections included.
;
; Right before the program starts, a first snapshot shows the screen as the
; program will find it.  While the program runs, Int21Handler copies the text
; screen into a slot of this program's memory whenever the program asks for a
; key (DosReadKeyEcho, DosReadKeyNoEcho, DosReadKeyNoEchoChecked) and when it
; ends (DosTerminate).  An extended key comes as two calls, a 0 and then the
; scan code; the second call only finishes the key and takes no snapshot, so
; there is one snapshot per key.
; Snapshots are kept in memory, not written at once: a file opened inside the
; handler would belong to the running program's PSP.
;
; SNAPFILE: a word, the number of snapshots taken (more than Slots are counted
; but not kept), then each kept one as a record of RecordBytes:
;   0-3999  the 80 x 25 cells of page 0, character then attribute, from
;           B000h in BIOS video mode 7 and from B800h in any other
;   4000    the moment: 'S' the start, 'K' a key request, 'X' the end
;   4001    the BIOS video mode (0040:0049)
;   4002    the cursor column on page 0, 4003 its row (0040:0050)
;   4004    the cursor's end line, 4005 its start line (0040:0060)
;   4006    the colour select byte, the border colour in its low bits (0040:0066)
;   4007    0
;
; Exit code: the program's, or one of the launcher's own for a fault of its
; own: BadCommandLine, StartFailed, SnapFileFailed.

%include "pc_services.inc"

        cpu     8086
        org     100h

BadCommandLine      equ 250
StartFailed         equ 251
SnapFileFailed      equ 252

Slots               equ 64
SlotParagraphs      equ 256             ; 4 KiB a slot
SlotShift           equ 8               ; slot number to paragraphs: SlotParagraphs
RecordBytes         equ ScreenBytes + 8
MomentStart         equ 'S'
MomentKey           equ 'K'
MomentEnd           equ 'X'

MaxTail             equ 126
MaxName             equ 64              ; characters of PROGRAM and SNAPFILE
NoCursorRow         equ 0FFh            ; CursorRow: leave the cursor where it is

; ----------------------------------------------------------------------------
; Start: the program: reads the command line, starts PROGRAM with Int21Handler
; hooked, and writes SNAPFILE.
;
; Call with:  the command line at PspTail
; Returns:    never; ends with PROGRAM's exit code, or BadCommandLine,
;             StartFailed or SnapFileFailed
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        mov     sp, StackTop
        cld
        ; Keep this program and its slots, and give DOS the rest for PROGRAM.
        mov     bx, cs
        add     bx, ImageParagraphs
        mov     [SlotBase], bx
        mov     bx, ImageParagraphs + Slots * SlotParagraphs
        mov     ah, DosResizeMemory
        int     DosInt
        mov     al, StartFailed
        jc      Finish

        call    ReadCommandLine
        mov     al, BadCommandLine
        jc      Finish

        cmp     byte [CursorRow], NoCursorRow
        je      .no_cursor
        mov     ah, VideoSetCursorPos
        xor     bh, bh                  ; DisplayPage
        mov     dh, [CursorRow]
        xor     dl, dl                  ; column 0
        int     VideoInt
.no_cursor:
        cmp     byte [CloseOutput], 0
        je      .output_open
        mov     ah, DosCloseFile
        mov     bx, StandardOutput
        int     DosInt
.output_open:

        mov     al, MomentStart
        call    TakeSnapshot

        ; Hook DosInt for the program's run.
        mov     ax, (DosGetVector << 8) | DosInt
        int     DosInt
        mov     [OldInt21], bx
        mov     [OldInt21 + 2], es
        mov     ax, (DosSetVector << 8) | DosInt
        mov     dx, Int21Handler
        int     DosInt

        mov     [ExecTail + 2], cs
        mov     [ExecFcb1 + 2], cs
        mov     [ExecFcb2 + 2], cs
        push    cs
        pop     es
        mov     bx, ExecBlock
        mov     dx, ProgramName
        mov     [SavedSp], sp
        mov     ax, DosExecute << 8     ; AL 0: load and run
        int     DosInt
        ; DOS 2 keeps no register but CS:IP across the call.
        cli
        mov     ax, cs
        mov     ss, ax
        mov     sp, [cs:SavedSp]
        sti
        push    cs
        pop     ds
        push    cs
        pop     es
        cld
        pushf                           ; the carry of the start

        push    ds
        mov     ax, (DosSetVector << 8) | DosInt
        lds     dx, [OldInt21]
        int     DosInt
        pop     ds

        popf
        mov     al, StartFailed
        jc      Finish
        mov     ah, DosExitCode
        int     DosInt
        mov     [ExitCode], al

        call    WriteSnapshots
        mov     al, SnapFileFailed
        jc      Finish
        mov     al, [ExitCode]
Finish:
        mov     ah, DosTerminate
        int     DosInt

; ----------------------------------------------------------------------------
; ReadCommandLine: read the switches, PROGRAM and SNAPFILE as zero-terminated
; names, and the tail from its hexadecimal digits.
;
; Call with:  the command line at PspTail
; Returns:    CF clear  ProgramName, SnapName, ExecTailBytes (count, bytes,
;                       CR), CloseOutput and CursorRow set
;             CF set    the line is not right
; Affects:    AX, CX, SI, DI
; ----------------------------------------------------------------------------

ReadCommandLine:
        mov     si, PspTail
.switch:
        call    SkipBlanks
        cmp     byte [si], '/'
        jne     .names
        inc     si
        lodsb
        and     al, 0DFh                ; a capital
        cmp     al, 'N'
        je      .close
        cmp     al, 'R'
        jne     .bad
        call    SkipBlanks
        call    ReadHexByte
        jc      .bad
        mov     [CursorRow], al
        jmp     .switch
.close:
        mov     byte [CloseOutput], 1
        jmp     .switch
.names:
        mov     di, ProgramName
        call    CopyWord
        jc      .bad
        call    SkipBlanks
        mov     di, SnapName
        call    CopyWord
        jc      .bad
        call    SkipBlanks
        mov     di, ExecTailBytes + 1
        xor     cx, cx
.tail:
        cmp     byte [si], Blank
        jbe     .tail_done
        cmp     cx, MaxTail
        je      .bad
        call    ReadHexByte
        jc      .bad
        stosb
        inc     cx
        jmp     .tail
.tail_done:
        mov     byte [di], CR
        mov     [ExecTailBytes], cl
        clc
        ret
.bad:
        stc
        ret

%include "skip_blanks.inc"

; ----------------------------------------------------------------------------
; CopyWord: copy a word of the command line, up to a blank or the CR, as a
; zero-terminated name.
;
; Call with:  SI = its first character, DI = room for MaxName + 1 bytes
; Returns:    CF clear  the name at DI, SI = past the word, DI = its zero
;             CF set    the word is empty or longer than MaxName
; Affects:    AL, CX
; ----------------------------------------------------------------------------

CopyWord:
        mov     cx, MaxName
.char:
        mov     al, [si]
        cmp     al, Blank
        jbe     .end
        stosb
        inc     si
        loop    .char
        stc
        ret
.end:
        cmp     cx, MaxName
        je      .empty
        mov     byte [di], 0
        clc
        ret
.empty:
        stc
        ret

; ----------------------------------------------------------------------------
; ReadHexByte: read the byte of two hexadecimal digits.
;
; Call with:  SI = the first digit
; Returns:    CF clear  AL = the byte, SI = past the digits
;             CF set    they are no two hexadecimal digits
; Affects:    AH
; ----------------------------------------------------------------------------

ReadHexByte:
        push    cx
        call    ReadHexDigit
        jc      .done
        mov     ah, al
        call    ReadHexDigit
        jc      .done
        mov     cl, 4
        shl     ah, cl
        or      al, ah                  ; OR clears the carry
.done:
        pop     cx
        ret

; ----------------------------------------------------------------------------
; ReadHexDigit: read one hexadecimal digit, 0-9, A-F or a-f.
;
; Call with:  SI = the digit
; Returns:    CF clear  AL = its value; CF set: no such digit.  SI moved past it
; Affects:    nothing else
; ----------------------------------------------------------------------------

ReadHexDigit:
        lodsb
        cmp     al, '0'
        jb      .bad
        cmp     al, '9'
        jbe     .decimal
        and     al, 0DFh                ; a capital
        cmp     al, 'A'
        jb      .bad
        cmp     al, 'F'
        ja      .bad
        sub     al, 'A' - 10            ; no borrow: CF clear
        ret
.decimal:
        sub     al, '0'                 ; no borrow: CF clear
        ret
.bad:
        stc
        ret

; ----------------------------------------------------------------------------
; WriteSnapshots: write SNAPFILE, the count and the kept records.
;
; Call with:  nothing
; Returns:    CF set when DOS refused a step
; Affects:    AX, BX, CX, DX, SI
; ----------------------------------------------------------------------------

WriteSnapshots:
        mov     ah, DosCreateFile
        xor     cx, cx                  ; no attributes
        mov     dx, SnapName
        int     DosInt
        jc      .done
        mov     bx, ax
        mov     ah, DosWriteFile
        mov     cx, 2
        mov     dx, Taken
        int     DosInt
        jc      .done
        mov     cx, [Taken]
        cmp     cx, Slots
        jbe     .count
        mov     cx, Slots
.count:
        mov     si, [SlotBase]
        jcxz    .close
.record:
        push    cx
        push    ds
        mov     ds, si
        xor     dx, dx
        mov     cx, RecordBytes
        mov     ah, DosWriteFile
        int     DosInt
        pop     ds
        pop     cx
        jc      .done
        add     si, SlotParagraphs
        loop    .record
.close:
        mov     ah, DosCloseFile
        int     DosInt
.done:
        ret

; ----------------------------------------------------------------------------
; Int21Handler: DosInt while PROGRAM runs: a snapshot at every key request and
; at the end, then DOS's own service.  Runs on the program's stack.
;
; Call with:  a DOS call's registers
; Returns:    what DOS returns
; Affects:    what DOS changes
; ----------------------------------------------------------------------------

Int21Handler:
        cmp     ah, DosReadKeyNoEcho
        je      .key
        cmp     ah, DosReadKeyNoEchoChecked
        je      .key
        cmp     ah, DosReadKeyEcho
        je      .key
        cmp     ah, DosTerminate
        jne     .dos
        push    ax
        mov     al, MomentEnd
        call    TakeSnapshot
        pop     ax
.dos:
        jmp     far [cs:OldInt21]
.key:
        cmp     byte [cs:ScanCodeNext], 0
        je      .new_key
        mov     byte [cs:ScanCodeNext], 0
        jmp     .dos                    ; the scan code of an extended key
.new_key:
        push    ax
        mov     al, MomentKey
        call    TakeSnapshot
        pop     ax
        pushf
        call    far [cs:OldInt21]
        cmp     al, 0
        jne     .returned
        mov     byte [cs:ScanCodeNext], 1
.returned:
        iret                            ; the caller's flags: these functions
                                        ; report nothing in them

; ----------------------------------------------------------------------------
; TakeSnapshot: copy page 0 and the BIOS's view of the screen into the next
; slot; count it in Taken even when no slot is left.
;
; Call with:  AL = the moment
; Returns:    nothing
; Affects:    nothing, flags included
; ----------------------------------------------------------------------------

TakeSnapshot:
        pushf
        push    ax
        push    bx
        push    cx
        push    si
        push    di
        push    ds
        push    es
        cld
        mov     bx, [cs:Taken]
        inc     word [cs:Taken]
        cmp     bx, Slots
        jae     .done
        mov     cl, SlotShift
        shl     bx, cl
        add     bx, [cs:SlotBase]
        mov     es, bx
        mov     bx, BiosDataSegment
        mov     ds, bx
        mov     di, ScreenBytes
        stosb                           ; the moment
        mov     al, [BiosVideoMode]
        stosb
        mov     ax, [BiosCursorPos]
        stosw
        mov     ax, [BiosCursorShape]
        stosw
        mov     al, [BiosColourSelect]
        mov     ah, 0
        stosw
        mov     bx, ColourSegment
        cmp     byte [BiosVideoMode], MonoTextMode
        jne     .colour
        mov     bx, MonoSegment
.colour:
        mov     ds, bx
        xor     si, si
        xor     di, di
        mov     cx, ScreenBytes / 2
        rep     movsw
.done:
        pop     es
        pop     ds
        pop     di
        pop     si
        pop     cx
        pop     bx
        pop     ax
        popf
        ret

OldInt21        dd 0
SlotBase        dw 0
Taken           dw 0
ScanCodeNext    db 0
CloseOutput     db 0
CursorRow       db NoCursorRow
ExitCode        db 0
SavedSp         dw 0

; The parameter block of DosExecute.
ExecBlock:
                dw 0                    ; environment: a copy of this one's
ExecTail        dw ExecTailBytes, 0
ExecFcb1        dw EmptyFcb, 0
ExecFcb2        dw EmptyFcb, 0

EmptyFcb        db 0
                times 11 db Blank
                times 25 db 0

ExecTailBytes   times 128 db 0
ProgramName     times MaxName + 1 db 0
SnapName        times MaxName + 1 db 0

                align 2
                times 256 db 0
StackTop:

ImageParagraphs equ (StackTop - $$ + 100h + 15) / 16
