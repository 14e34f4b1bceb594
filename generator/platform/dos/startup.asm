; The start of QUILGEN.COM: DOS loads the image at offset 100h of a segment that
; holds the program segment prefix below it, with CS = DS = ES = SS, and jumps to
; the first byte, which the linker script keeps here.
;
; Before the C++ code may run:
; - the processor must be a 386 or later: the compiler's code uses 32-bit
;   registers and addressing.  An older one gets NeedsA386 and ExitOlderProcessor;
; - the memory DOS gave the program must hold the image, .bss and the stack.
;   Less gets ShortOfMemoryReport, the run-time error report of Place::ShortOfMemory,
;   and ExitShortOfMemory, DOS error 8;
; - the direction flag is cleared and ESP loaded whole: the compiler addresses
;   locals through all 32 bits of ESP, whose upper half DOS leaves undefined;
; - .bss is zeroed (DOS leaves whatever was in that memory) and the constructors
;   of .init_array run.
; Then quillet_dos_main runs the Generator and ends the program itself.

%include "pc_services.inc"

cpu 8086
bits 16

extern __bss_start, __bss_end, __stack_top, __stack_paragraphs
extern __init_array_start, __init_array_end
extern quillet_dos_main

ExitOlderProcessor  equ 1
ExitShortOfMemory   equ 8
ExitNotReached      equ 0FFh

; FLAGS bits 12 to 15: an 8086 or 80186 keeps them all set; a 286 in real mode
; keeps bits 12 to 14 clear; a 386 lets them be set.
FlagsHighBits       equ 0F000h
FlagsBits12To14     equ 7000h

section .startup progbits alloc exec nowrite align=1

; ----------------------------------------------------------------------------
; quillet_start: the program.  DOS starts it at 100h.
;
; Call with:  CS = DS = ES = SS = the program's segment, as DOS sets them
; Returns:    never; ends the program through quillet_dos_main, or with
;             ExitOlderProcessor or ExitShortOfMemory
; Affects:    everything
; ----------------------------------------------------------------------------

global quillet_start
quillet_start:
        cld
        pushf
        pop     ax
        and     ax, ~FlagsHighBits & 0FFFFh
        push    ax
        popf
        pushf
        pop     ax
        and     ax, FlagsHighBits
        cmp     ax, FlagsHighBits
        je      .older_processor        ; bits 12 to 15 stayed set: 8086 or 80186
        mov     ax, FlagsBits12To14
        push    ax
        popf
        pushf
        pop     ax
        test    ax, FlagsBits12To14
        jz      .older_processor        ; they stayed clear: a 286

cpu 386
        mov     ax, [PspMemoryEnd]
        mov     bx, cs
        sub     ax, bx                  ; AX = paragraphs DOS gave the program
        cmp     ax, __stack_paragraphs
        jb      .short_of_memory

        mov     esp, __stack_top

        mov     di, __bss_start
        mov     cx, __bss_end
        sub     cx, di
        xor     al, al
        rep     stosb

        mov     si, __init_array_start
.next_constructor:
        cmp     si, __init_array_end
        jae     .constructed
        mov     eax, [si]
        call    eax                     ; a 32-bit near call, as the compiler's code returns
        add     si, 4
        jmp     .next_constructor
.constructed:
        call    dword quillet_dos_main  ; a 32-bit near call
        mov     ax, (DosTerminate << 8) | ExitNotReached ; the Generator ends the program
        int     DosInt

cpu 8086
.older_processor:
        mov     si, NeedsA386
        call    WriteText
        mov     ax, (DosTerminate << 8) | ExitOlderProcessor
        int     DosInt

.short_of_memory:
        mov     si, ShortOfMemoryReport
        call    WriteText
        mov     ax, (DosTerminate << 8) | ExitShortOfMemory
        int     DosInt

; ----------------------------------------------------------------------------
; WriteText: write a zero-terminated text to standard output through
; DosDirectConsole, as the run-time error report is written.
;
; Call with:  SI = the text
; Returns:    SI = past its zero
; Affects:    AX, DL
; ----------------------------------------------------------------------------

WriteText:
        lodsb
        test    al, al
        jz      .done
        mov     dl, al
        mov     ah, DosDirectConsole
        int     DosInt
        jmp     WriteText
.done:
        ret

NeedsA386           db "QUILGEN needs an 80386 or later processor.", CR, LF, 0
ShortOfMemoryReport db "Runtime error 008 at 0004:0001.", CR, LF, 0

; The objects ask for no executable stack.
section .note.GNU-stack noalloc noexec nowrite progbits
