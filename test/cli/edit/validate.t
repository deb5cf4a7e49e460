# The edit form is checked as modify checks the command line: reserved tags, commas in tags and
# values outside a list of allowed values are refused through the re-edit question; a failing
# editor reports its exit code as the shell shows it.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' 'verbose=footnote' "editor=$CASEDIR/editor.sh" 'uda.size.type=string' 'uda.size.values=S,M,L' 'uda.est.type=duration' >> orvrc
$ printf '%s\n' '[description:"Fix roof" entry:"1781524800" modified:"1781524800" status:"pending" tags:"old,PENDING" uuid:"00000000-0000-4000-8000-000000000001"]' > data/pending.data
$ cp data/pending.data before
# Each refused line: its error (the question follows, as below), and on no nothing stored.
$ for line in 'Tags: old next ACTIVE' 'Tags: old,PENDING,OVERDUE' 'Tags: old x,DUE' 'UDA size: XL' 'UDA size: s' 'UDA est: banana' 'UDA est: 2d and more'; do EDIT_SED="s/^  ${line%%:*}: .*/  $line/" orv 1 edit > /dev/null; done
< n
< n
< n
< n
< n
< n
< n
! Error: Virtual tags (including 'ACTIVE') are reserved and may not be added or removed.
! Error: Virtual tags (including 'OVERDUE') are reserved and may not be added or removed.
! Error: Virtual tags (including 'DUE') are reserved and may not be added or removed.
! Error: The 'size' attribute does not allow a value of 'XL'.
! Error: The 'size' attribute does not allow a value of 's'.
! Error: The duration value 'banana' is not supported.
! Error: The duration value '2d and more' is not supported.
$ cmp before data/pending.data && ls data
hooks
pending.data
# A reserved tag the task carries already may stay; commas separate tags, as blanks do.
$ EDIT_SED='s/^  Tags: .*/  Tags:              PENDING a,b,,c  next/;s/^  UDA size: .*/  UDA size:          M/;s/^  UDA est: .*/  UDA est:           2d/' orv 1 edit
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
! UDA est modified.
! UDA size modified.
$ grep -o ' \(est\|size\|tags\):"[^"]*"' data/pending.data
 est:"172800"
 size:"M"
 tags:"PENDING,a,b,c,next"
# Asked again, the editor mends the form and the reserved tag may go.
$ EDIT_SED='s/^  Tags: *a WAITING$/  Tags:              b/;t;s/^  Tags: .*/  Tags:              a WAITING/' orv 1 edit
< y
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
Orvane couldn't handle your edits.  Would you like to try again? (yes/no) Launching '{{.*}}' now...
Editing complete.
Edits were detected.
! Error: Virtual tags (including 'WAITING') are reserved and may not be added or removed.
$ orv _get 1.tags
b
# A failing editor: its exit code as the shell gives it, 127 for a program that is not there.
$ EDIT_EXIT=3 orv 1 edit; rm -f data/orv.*
Launching '{{.*}}' now...
Editing failed with exit code 3.
$ orv 1 edit rc.editor=no-such-editor-anywhere; rm -f data/orv.*
Launching 'no-such-editor-anywhere "orv.00000000.orv"' now...
Editing failed with exit code 127.
! {{.*}}no-such-editor-anywhere{{.*}}not found
! Configuration override rc.editor:no-such-editor-anywhere
