# Debian's stb_image.h with guards in its JPEG bit readers, written into the
# build tree for the one file that holds the decoder (src/platform/ImageCodec.cpp,
# which includes it as <stb_image_guarded.h>).
#
# Why: corrupt entropy-coded data can make stb's readers take more bits than
# they have loaded. Their count of loaded bits then goes below zero and the
# next refill shifts past the 32-bit register: undefined behaviour, found by
# the newsfeed picture fuzz target. Corrupt data must fail the picture, not
# shift past the register, so every reader checks what it has before it
# takes bits, and the count never goes below zero.
#
# Each change is an exact replacement of text that occurs once in the
# header. When one does not match (another stb version), configuring stops:
# look at the new header's readers again before changing the text here.
#
#   trijump_guard_stb_image(<debian stb_image.h> <output folder>)

function(trijump_stb_replace var old new)
  string(FIND "${${var}}" "${old}" first)
  string(FIND "${${var}}" "${old}" last REVERSE)
  if(first EQUAL -1)
    message(FATAL_ERROR "stb_image.h guards: this text of the header was not found, "
      "is it another stb version than 2.27?\n${old}")
  endif()
  if(NOT first EQUAL last)
    message(FATAL_ERROR "stb_image.h guards: this text occurs more than once in the header:\n${old}")
  endif()
  string(REPLACE "${old}" "${new}" replaced "${${var}}")
  set(${var} "${replaced}" PARENT_SCOPE)
endfunction()

function(trijump_guard_stb_image header out_dir)
  file(READ "${header}" stb)

  # 1. The refill: once the data has reached a marker it adds no more bits
  #    (it used to add zeros), so the count is always of bits that are
  #    really there, and every check below compares against those.
  trijump_stb_replace(stb [==[
      unsigned int b = j->nomore ? 0 : stbi__get8(j->s);
]==] [==[
      unsigned int b;
      if (j->nomore) return; // trijump: no made-up bits after the data
      b = stbi__get8(j->s);
]==])

  # 2. A Huffman code that is in no table: fail without taking 16 bits the
  #    reader may not have.
  trijump_stb_replace(stb [==[
      // error! code not found
      j->code_bits -= 16;
      return -1;
]==] [==[
      // error! code not found
      return -1; // trijump: fail without taking bits
]==])

  # 3. Raw bits: a value that runs past the data reads as zero and marks the
  #    scan broken (see 5), instead of taking bits that are not there.
  trijump_stb_replace(stb [==[
   if (j->code_bits < n) stbi__grow_buffer_unsafe(j);

   sgn = j->code_buffer >> 31;]==] [==[
   if (j->code_bits < n) stbi__grow_buffer_unsafe(j);
   if (j->code_bits < n) return stbi__trijump_ran_out(j); // trijump

   sgn = j->code_buffer >> 31;]==])
  trijump_stb_replace(stb [==[
   if (j->code_bits < n) stbi__grow_buffer_unsafe(j);
   k = stbi_lrot(j->code_buffer, n);
]==] [==[
   if (j->code_bits < n) stbi__grow_buffer_unsafe(j);
   if (j->code_bits < n) return stbi__trijump_ran_out(j); // trijump
   k = stbi_lrot(j->code_buffer, n);
]==])
  trijump_stb_replace(stb [==[
   if (j->code_bits < 1) stbi__grow_buffer_unsafe(j);
]==] [==[
   if (j->code_bits < 1) stbi__grow_buffer_unsafe(j);
   if (j->code_bits < 1) return stbi__trijump_ran_out(j); // trijump
]==])

  # 4. The two fast paths for AC codes take a code and its value bits at
  #    once: fail when the reader has fewer.
  trijump_stb_replace(stb [==[
      if (r) { // fast-AC path
         k += (r >> 4) & 15; // run
         s = r & 15; // combined length
]==] [==[
      if (r) { // fast-AC path
         k += (r >> 4) & 15; // run
         s = r & 15; // combined length
         if (s > j->code_bits) return stbi__err("bad huffman code","Corrupt JPEG"); // trijump
]==])
  trijump_stb_replace(stb [==[
         if (r) { // fast-AC path
            k += (r >> 4) & 15; // run
            s = r & 15; // combined length
]==] [==[
         if (r) { // fast-AC path
            k += (r >> 4) & 15; // run
            s = r & 15; // combined length
            if (s > j->code_bits) return stbi__err("bad huffman code","Corrupt JPEG"); // trijump
]==])

  # 5. What the raw-bit readers do when the data has run out. They have no
  #    way to return an error, so they leave the scan ended on a marker that
  #    no file can hold (0xFF 0x00 is a stuffed data byte, never a marker):
  #    the decode then stops with "unknown marker" after this scan.
  trijump_stb_replace(stb [==[
// (1 << n) - 1
static const stbi__uint32 stbi__bmask[17]=]==] [==[
// trijump: a raw-bit reader has run past the entropy-coded data
static int stbi__trijump_ran_out(stbi__jpeg *j)
{
   j->marker = 0x00;
   return 0;
}

// (1 << n) - 1
static const stbi__uint32 stbi__bmask[17]=]==])

  file(WRITE "${out_dir}/stb_image_guarded.h.new" "${stb}")
  # Replaced only when it changes, so that configuring again rebuilds nothing.
  file(COPY_FILE "${out_dir}/stb_image_guarded.h.new" "${out_dir}/stb_image_guarded.h" ONLY_IF_DIFFERENT)
  file(REMOVE "${out_dir}/stb_image_guarded.h.new")
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    # A new stb package configures again, and is checked again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  endif()
endfunction()
