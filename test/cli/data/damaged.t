# A damaged line is refused with the file and the line, and no command rewrites the file;
# blank lines, such as an editor's trailing newline, hold no task and are skipped.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ orv rc.verbose=nothing add first
$ orv rc.verbose=nothing add second
$ printf '\n  \n' >> data/pending.data
$ orv rc.verbose=nothing _get 2.description
second
$ orv rc.verbose=nothing add third
$ orv rc.verbose=nothing _get 3.description
third
# A due value cut short in the middle of the line: its quotes still pair up.
$ printf '%s\n' '[description:"cut" due:"17983 entry:"1781524800" status:"pending" uuid:"33333333-3333-4333-8333-333333333333"]' >> data/pending.data
$ cp data/pending.data before
$ orv rc.verbose=nothing list
! This task line is damaged: '1781524800" status' is not an attribute name in {{.*}}/data/pending.data at line 6
[exit 2]
$ orv rc.verbose=nothing add fourth
! This task line is damaged: '1781524800" status' is not an attribute name in {{.*}}/data/pending.data at line 6
[exit 2]
$ cmp before data/pending.data && echo unchanged
unchanged
$ printf '%s\n' '[description:"x" due:"soon" status:"pending" uuid:"44444444-4444-4444-8444-444444444444"]' > data/pending.data
$ orv rc.verbose=nothing list
! This task line is damaged: the due date 'soon' is not a date in {{.*}}/data/pending.data at line 1
[exit 2]
# A cut last line is damaged, not a file format of long ago.
$ printf '%s\n' '[description:"x" entry:"1781524800" sta' > data/pending.data
$ orv rc.verbose=nothing list
! This task line is damaged and cannot be read in {{.*}}/data/pending.data at line 1
[exit 2]
