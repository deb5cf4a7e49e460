# An instance whose mask position is absurd (a hand edit, an import) is refused by name and
# nothing is written; a position just past the mask still grows it.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=affected >> orvrc
$ printf '%s\n' '[description:"Water" due:"1781000000" entry:"1781000000" mask:"--" recur:"weekly" status:"recurring" uuid:"11111111-1111-4111-8111-111111111111"]' '[description:"Water" due:"1781000000" entry:"1781000000" imask:"99999999999999" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"22222222-2222-4222-8222-222222222222"]' '[description:"Water" due:"1781604800" entry:"1781000000" imask:"3" parent:"11111111-1111-4111-8111-111111111111" recur:"weekly" status:"pending" uuid:"33333333-3333-4333-8333-333333333333"]' > data/pending.data && cp data/pending.data before.data
$ orv 2 done
! The task 22222222-2222-4222-8222-222222222222 has an imask of '99999999999999', which is not a position in a recurrence mask.
[exit 2]
$ cmp data/pending.data before.data && ls data
hooks
pending.data
$ orv 3 done
Completed task 3 'Water'.
Completed 1 task.
! You have more urgent tasks.
$ grep -o ' mask:"[^"]*"' data/pending.data
 mask:"--?+"
