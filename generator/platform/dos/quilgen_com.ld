/* QUILGEN.COM: one 64 KiB segment.  DOS loads the file at offset 100h, behind
   the program segment prefix, and starts it at its first byte.

     100h          code, start-up first; read-only data; constructors; data
     __image_end   .bss, zeroed by the start-up
     __stack_top   the stack, QUILLET_STACK_SIZE bytes below it

   The file is everything from 100h to __image_end. */

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(quillet_start)

QUILLET_STACK_SIZE = 8192;

SECTIONS
{
  . = 0x100;

  .text : {
    KEEP(*(.startup))
    *(.text .text.*)
  }

  .rodata : {
    *(.rodata .rodata.*)
    *(.data.rel.ro .data.rel.ro.*)
  }

  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
  }

  .data : {
    *(.data .data.*)
  }

  /* Nothing may need fixing up at load time: DOS loads the file as it is. */
  .got : { *(.got .got.* .igot .igot.*) }
  .got.plt : { *(.got.plt .igot.plt) }
  .rel.dyn : { *(.rel.* .rela.* .rel .rela) }

  __image_end = .;

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }

  . = ALIGN(16);
  __stack_bottom = .;
  __stack_top = __stack_bottom + QUILLET_STACK_SIZE;
  /* Paragraphs from the start of the segment that the program needs. */
  __stack_paragraphs = (__stack_top + 15) / 16;

  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .eh_frame.*)
    *(.note .note.*)
    *(.comment)
    *(.fini_array .fini_array.* .dtors .dtors.*)
    *(.interp .dynamic .dynsym .dynstr .hash .gnu.hash)
  }
}

ASSERT(SIZEOF(.got) == 0 && SIZEOF(.got.plt) == 0, "QUILGEN.COM must not need a GOT")
ASSERT(SIZEOF(.rel.dyn) == 0, "QUILGEN.COM must not need relocations")
ASSERT(__stack_top <= 0xFFF0, "QUILGEN.COM: image, .bss and stack exceed the 64 KiB segment")
