/* libx86emu passes a port access that no port handler takes to the host's
 * inb/outb family.  A WebAssembly build has no host ports, and the emulated
 * PC's own port handler answers every port before the library falls back, so
 * these stand-ins are never reached: reads give all bits set, as an empty bus
 * does, and writes go nowhere. */
#ifndef QUILLET_HOST_PORTS_STUB_H
#define QUILLET_HOST_PORTS_STUB_H
static inline unsigned char inb(unsigned short port) { (void)port; return 0xFF; }
static inline unsigned short inw(unsigned short port) { (void)port; return 0xFFFF; }
static inline unsigned int inl(unsigned short port) { (void)port; return 0xFFFFFFFFu; }
static inline void outb(unsigned char value, unsigned short port) { (void)value; (void)port; }
static inline void outw(unsigned short value, unsigned short port) { (void)value; (void)port; }
static inline void outl(unsigned int value, unsigned short port) { (void)value; (void)port; }
#endif
