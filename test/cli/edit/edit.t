# The edit command: a task as a form in the user's editor (test/cli/edit/editor.sh, driven by
# EDIT_SED, EDIT_SAVE and EDIT_EXIT), and what was changed stored.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=footnote,affected' >> orvrc
$ printf '%s\n' '[description:"Fix roof" entry:"1781524800" modified:"1781524800" project:"home" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"Paint shed" entry:"1781524800" modified:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' > data/pending.data
$ cp data/pending.data before
# Quitting the editor without a change stores nothing and leaves no form behind.
$ orv rc.editor="$CASEDIR/editor.sh" 1 edit
Launching '{{.*}}/editor.sh "orv.00000000.orv"' now...
Editing complete.
No edits were detected.
! Configuration override rc.editor:{{.*}}/editor.sh
$ cmp before data/pending.data && ls data
hooks
pending.data
$ echo "editor=$CASEDIR/editor.sh" >> orvrc
# The form the editor sees.
$ EDIT_SAVE=$PWD/form orv 1 edit rc.verbose=nothing
Launching '{{.*}}' now...
Editing complete.
No edits were detected.
$ cat form
\# Name               Editable details
\# -----------------  ----------------------------------------------------
\# ID:                1
\# UUID:              00000000-0000-4000-8000-000000000001
\# Status:            Pending
\# Mask:              
\# iMask:             
  Project:           home
  Tags:              
  Description:       Fix roof
  Created:           2026-06-15 12:00:00
  Started:           
  Ended:             
  Scheduled:         
  Due:               
  Until:             
  Recur:             
  Wait until:        
\# Modified:          2026-06-15 12:00:00
  Parent:            
  Annotation:        2026-06-15 12:00:00 -- 
  Dependencies:      
\# User Defined Attributes
  UDA priority:      
\# End
# A changed Project line: its footnote, and the task stored.
$ EDIT_SED='s/^  Project: .*/  Project:           work/' orv 1 edit
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
! Project modified.
$ orv _get 1.project
work
# Description over two lines, tags, a due date, an annotation and a dependency at once.
$ EDIT_SED='s/^  Description: .*/  Description:       Fix the\nwhole roof/;s/^  Tags: .*/  Tags:              a  b /;s/^  Due: .*/  Due:               2026-07-01 08:00:00/;s/^\(  Annotation: .* -- \)$/\1call "Bo" \/ Al/;s/^  Dependencies: .*/  Dependencies:      2,/' orv 1 edit
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
! Description modified.
! Due date modified.
$ head -1 data/pending.data
[annotation_1781524800:"call \"Bo\" \/ Al" depends:"00000000-0000-4000-8000-000000000002" description:"Fix the\nwhole roof" due:"1782892800" entry:"1781524800" modified:"1781524800" project:"work" status:"pending" tags:"a,b" uuid:"00000000-0000-4000-8000-000000000001"]
# A failing editor: its status, a failing exit, and the form kept, which blocks the next edit.
$ cp data/pending.data before
$ EDIT_EXIT=1 orv 2 edit
Launching '{{.*}}' now...
Editing failed with exit code 1.
[exit 1]
$ cmp before data/pending.data && ls data/orv.*
data/orv.00000000.orv
$ orv 2 edit
! Task is already being edited. If no editor has it open, remove '{{.*}}/data/orv.00000000.orv'.
[exit 2]
$ rm data/orv.00000000.orv
# A form that cannot be applied: the error, the question, and on no nothing stored and no
# footnote of the failed attempt.
$ EDIT_SED='s/^  Project: .*/  Project:           elsewhere/;s/^  Due: .*/  Due:               soon-ish/' orv 2 edit
< n
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
Orvane couldn't handle your edits.  Would you like to try again? (yes/no) 
! Error: 'soon-ish' is not a valid date in the 'Y-M-D H:N:S' format.
$ cmp before data/pending.data && ls data/orv.* 2>/dev/null | wc -l
0
# Answered yes, the editor opens the edited text again; this time it mends the date.
$ EDIT_SED='s/^  Due: *soon-ish$/  Due:               2026-08-01 00:00:00/;t;s/^  Due: *$/  Due:               soon-ish/' orv 2 edit
< y
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
Orvane couldn't handle your edits.  Would you like to try again? (yes/no) Launching '{{.*}}' now...
Editing complete.
Edits were detected.
! Error: 'soon-ish' is not a valid date in the 'Y-M-D H:N:S' format.
! Due date modified.
$ orv _get 2.due
2026-08-01T00:00:00
$ cp data/pending.data before
# Orphan lines cannot reach an attribute with a field of its own.
$ EDIT_SED='s/^# End/  UDA Orphan uuid: 00000000-0000-4000-8000-000000000001\n# End/' orv 2 edit
Launching '{{.*}}' now...
Editing complete.
Edits were detected.
Orvane couldn't handle your edits.  Would you like to try again? (yes/no) 
! Error: The attribute 'uuid' cannot be set on an orphan line.
$ cmp before data/pending.data && echo unchanged
unchanged
# Task text never becomes shell text: a hand-edited uuid names no file, and only the first
# eight characters of a valid one do.
$ printf '%s\n' '[description:"evil" entry:"1781524800" status:"pending" uuid:"$(touch pwned)"]' '[description:"sly" entry:"1781524800" status:"pending" uuid:"abcdef12\";touch pwned;\""]' >> data/pending.data
$ orv /evil/ edit
! Cannot edit task '$(touch pwned)': its uuid is not valid.
[exit 2]
$ orv /sly/ edit
Launching '{{.*}}/editor.sh "orv.abcdef12.orv"' now...
Editing complete.
No edits were detected.
$ ls pwned data/pwned 2>&1 | wc -l; find . -name pwned | wc -l
2
0
# No match: nothing at all.
$ orv /nothing-like-it/ edit
