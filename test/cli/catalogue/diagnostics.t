# The problem-report details: build facts, configuration, hooks and the duplicate scan.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
$ chmod 644 orvrc && chmod 755 data
# Output into a pipe: no colour, and the built-in 80x24 size; modes in octal, sizes in decimal.
$ orv diagnostics

orv 2.5.0
   Platform: Linux

Compiler
    Version: {{.+}}
       Caps:  +stdc +stdc_hosted +LP64 +c8 +i32 +l64 +vp64 +time_t64
 Compliance: C++17

Build Features
      Built: {{[A-Z][a-z]{2} [ 0-9]\d \d{4} \d\d:\d\d:\d\d}}
      CMake: {{\d+\.\d+.*}}
    libuuid: libuuid + uuid_unparse_lower
  libgnutls: {{\d+\.\d+.*}}
 Build type: {{debug|release|relwithdebinfo|minsizerel}}

Configuration
       File: {{/.*}}/orvrc (found), {{\d+}} bytes, mode 100644
       Data: {{/.*}}/data (found), dir, mode 40755
      ORVRC: {{/.*}}/orvrc
    ORVDATA: {{/.*}}/data
    Locking: Enabled
         GC: Enabled
     Server: 
      Trust: strict
Certificate: , not readable, 0 bytes
        Key: , not readable, 0 bytes
    Ciphers: NORMAL
      Creds: 

Hooks
    Scripts: Enabled
             (-none-)

Tests
      $TERM: -none- (80x24)
       Dups: Scanned 0 tasks for duplicate UUIDs:
             No duplicates found

# Credentials keep only what stands up to the last "/"; the files are shown by path and size.
$ printf 'x\n' > home/ca.pem && printf 'secret-key\n' > key.pem && chmod 000 key.pem
$ VISUAL=vi EDITOR=ed orv rc.orvd.server=host:53589 rc.orvd.ca=~/ca.pem rc.orvd.certificate=home/ca.pem rc.orvd.key=key.pem rc.orvd.trust=maybe rc.orvd.credentials=a/b/xyz rc.locking=off diagnostics | sed -n '/^Configuration$/,/^$/p' | grep -v 'ORV'
Configuration
       File: {{/.*}}/orvrc (found), {{\d+}} bytes, mode 100644
       Data: {{/.*}}/data (found), dir, mode 40755
    Locking: Disabled
         GC: Enabled
    $VISUAL: vi
     Server: host:53589
         CA: ~/ca.pem, readable, 2 bytes
      Trust: Bad value - see 'man orvrc'
Certificate: home/ca.pem, readable, 2 bytes
        Key: key.pem, {{(not )?}}readable, 11 bytes
    Ciphers: NORMAL
      Creds: a/b/***

$ EDITOR=ed orv rc.orvd.credentials=secret diagnostics | grep -E 'EDITOR|Creds|secret'
    $EDITOR: ed
      Creds: ******
$ VISUAL=vi orv rc.editor=nano rc.orvd.trust='allow all' diagnostics | grep -E 'editor|VISUAL|Trust'
  rc.editor: nano
      Trust: allow all
# Every entry of the hooks folder, with its markers in order.
$ printf '#!/bin/sh\n' > data/hooks/on-add.py && chmod 755 data/hooks/on-add.py && touch data/hooks/pre-commit && ln -s on-add.py data/hooks/on-exit-log && mkdir data/hooks/on-modify.d
$ orv rc.hooks=off diagnostics | sed -n '/^Hooks$/,/^$/p'
Hooks
    Scripts: Disabled
             {{/.*}}/data/hooks/on-add.py (executable)
             {{/.*}}/data/hooks/on-exit-log (executable) (symlink)
             {{/.*}}/data/hooks/on-modify.d (executable)
             {{/.*}}/data/hooks/pre-commit (not executable) (unrecognized hook name)

# A uuid planted in both data files is found once, after the count of every task.
$ printf '%s\n' '[description:"one" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"two" entry:"1781438400" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' > data/pending.data
$ printf '%s\n' '[description:"one" end:"1781438400" entry:"1781438400" status:"completed" uuid:"00000000-0000-4000-8000-000000000001"]' > data/completed.data
$ orv rc.hooks=off diagnostics | sed -n '/^Tests$/,$p'
Tests
      $TERM: -none- (80x24)
       Dups: Scanned 3 tasks for duplicate UUIDs:
             Found duplicate 00000000-0000-4000-8000-000000000001

$ TERM=dumb orv rc.hooks=off rc.defaultwidth=100 rc.defaultheight=40 diagnostics | grep TERM
      $TERM: dumb (100x40)
$ orv diagnostics extra
! The 'diagnostics' command does not allow 'extra'.
[exit 2]
