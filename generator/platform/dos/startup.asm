; The start of QUILGEN.COM: DOS loads the image at offset 100h of a segment that
; holds the program segment prefix below it, with CS = DS = ES = SS, and jumps to
; the first byte, which the linker script keeps here.
;
; Before the C++ code may run:
; - the processor must be a 386 or later: the compiler's code uses 32-bit
;   registers and addressing.  An older one gets a line and exit code 1;
; - the memory DOS gave the program must hold the image, .bss and the stack.
;   Less gets "Runtime error 008 at 0004:0001." (Place::ShortOfMemory) and exit code 8;
; - the direction flag is cleared and ESP loaded whole: the compiler addresses
;   locals through all 32 bits of ESP, whose upper half DOS leaves undefined;
; - .bss is zeroed (DOS leaves whatever was in that memory) and the constructors
;   of .init_array run.
; Then quillet_dos_main runs the Generator and ends the program itself.

cpu 8086
bits 16

extern __bss_start, __bss_end, __stack_top, __stack_paragraphs
extern __init_array_start, __init_array_end
extern quillet_dos_main

section .startup progbits alloc exec nowrite align=1

global quillet_start
quillet_start:
        cld
        ; An 8086 or 80186 keeps FLAGS bits 12 to 15 set; a 286 in real mode keeps
        ; bits 12 to 14 clear; a 386 lets them be set.
        pushf
        pop ax
        and ax, 0x0FFF
        push ax
        popf
        pushf
        pop ax
        and ax, 0xF000
        cmp ax, 0xF000
        je .older_processor
        mov ax, 0x7000
        push ax
        popf
        pushf
        pop ax
        test ax, 0x7000
        jz .older_processor

cpu 386
        ; PSP offset 2: the first segment past the memory DOS gave the program.
        mov ax, [2]
        mov bx, cs
        sub ax, bx
        cmp ax, __stack_paragraphs
        jb .short_of_memory

        mov esp, __stack_top

        mov di, __bss_start
        mov cx, __bss_end
        sub cx, di
        xor al, al
        rep stosb

        mov si, __init_array_start
.next_constructor:
        cmp si, __init_array_end
        jae .constructed
        mov eax, [si]
        call eax                        ; a 32-bit near call, as the compiler's code returns
        add si, 4
        jmp .next_constructor
.constructed:
        call dword quillet_dos_main     ; a 32-bit near call
        mov ax, 0x4CFF                  ; not reached: the Generator ends the program
        int 0x21

cpu 8086
.older_processor:
        mov si, needs_386
        call write_text
        mov ax, 0x4C01
        int 0x21

.short_of_memory:
        mov si, short_of_memory
        call write_text
        mov ax, 0x4C08
        int 0x21

; Writes the zero-terminated text at SI to standard output with DOS function 06h,
; as the run-time error report is written.
write_text:
        lodsb
        test al, al
        jz .done
        mov dl, al
        mov ah, 0x06
        int 0x21
        jmp write_text
.done:
        ret

needs_386       db "QUILGEN needs an 80386 or later processor.", 13, 10, 0
short_of_memory db "Runtime error 008 at 0004:0001.", 13, 10, 0

; The objects ask for no executable stack.
section .note.GNU-stack noalloc noexec nowrite progbits
