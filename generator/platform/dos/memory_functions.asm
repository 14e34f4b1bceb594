; memcpy, memmove, memset and memcmp, which the compiler calls for copies and
; fills.  They follow the compiler's 16-bit calling convention: arguments in
; 32-bit stack slots above a 32-bit return address, the result in EAX, EBX, ESI,
; EDI and EBP kept, the direction flag clear on entry and on return.  All memory
; lies in the one segment of the .COM, so the string instructions work on SI, DI
; and CX with ES = DS.

cpu 386
bits 16

section .text

; ----------------------------------------------------------------------------
; memcpy: copy count bytes upward; the two areas do not overlap.
;
; Call with:  void* memcpy(void* destination, const void* source, size_t count)
; Returns:    EAX = destination
; Affects:    ECX
; ----------------------------------------------------------------------------

global memcpy
memcpy:
        push    esi
        push    edi
        mov     edi, [esp + 12]
        mov     esi, [esp + 16]
        mov     ecx, [esp + 20]
        mov     eax, edi
        rep     movsb
        pop     edi
        pop     esi
        o32 ret

; ----------------------------------------------------------------------------
; memmove: copy count bytes; the areas may overlap.
;
; Call with:  void* memmove(void* destination, const void* source, size_t count)
; Returns:    EAX = destination
; Affects:    ECX
; ----------------------------------------------------------------------------

global memmove
memmove:
        push    esi
        push    edi
        mov     edi, [esp + 12]
        mov     esi, [esp + 16]
        mov     ecx, [esp + 20]
        mov     eax, edi
        cmp     edi, esi
        jbe     .forward
        ; The destination lies above the source: copy from the end backwards.
        lea     esi, [esi + ecx - 1]
        lea     edi, [edi + ecx - 1]
        std
        rep     movsb
        cld
        jmp     .done
.forward:
        rep     movsb
.done:
        pop     edi
        pop     esi
        o32 ret

; ----------------------------------------------------------------------------
; memset: fill count bytes with the low byte of value.
;
; Call with:  void* memset(void* destination, int value, size_t count)
; Returns:    EAX = destination
; Affects:    ECX
; ----------------------------------------------------------------------------

global memset
memset:
        push    edi
        mov     edi, [esp + 8]
        mov     eax, [esp + 12]
        mov     ecx, [esp + 16]
        push    edi
        rep     stosb
        pop     eax
        pop     edi
        o32 ret

; ----------------------------------------------------------------------------
; memcmp: compare count bytes as unsigned characters.
;
; Call with:  int memcmp(const void* a, const void* b, size_t count)
; Returns:    EAX = 0 when equal, else the first differing byte of a less
;             that of b
; Affects:    ECX
; ----------------------------------------------------------------------------

global memcmp
memcmp:
        push    esi
        push    edi
        mov     esi, [esp + 12]
        mov     edi, [esp + 16]
        mov     ecx, [esp + 20]
        xor     eax, eax
        jecxz   .done
        repe    cmpsb
        je      .done
        movzx   eax, byte [si - 1]
        movzx   ecx, byte [di - 1]
        sub     eax, ecx
.done:
        pop     edi
        pop     esi
        o32 ret

; The objects ask for no executable stack.
section .note.GNU-stack noalloc noexec nowrite progbits
