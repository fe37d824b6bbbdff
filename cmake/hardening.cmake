# Debian's usual hardening, as dpkg-buildflags gives it: checked buffer functions where the
# optimiser can see the sizes (it needs -O1 or more, so not in Debug), guarded stacks, and a
# relocation table made read-only once everything is bound at start. The sanitizer build has checks
# of its own that the checked functions would hide.
if(NOT TOB_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
