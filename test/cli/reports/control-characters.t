# Task text that holds terminal commands (a title change, a screen clear) is shown with them made
# visible, on reports, summaries, change feedback and footnotes; _get and export keep the text
# as stored, export escaping it.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=label,affected,footnote,project >> orvrc
$ printf '%s\n' '{"uuid":"00000000-0000-4000-8000-000000000001","description":"Evil \u001b]0;owned\u0007 and \u001b[2J here","project":"P\u001b[2J","status":"pending","entry":"20260615T120000Z"}' | orv rc.verbose=nothing import > /dev/null && cp data/pending.data before.data
$ orv rc.verbose=nothing ls
 1 P�[2J   Evil �]0;owned� and �[2J here
$ orv rc.verbose=nothing ls limit:1
 1 P�[2J   Evil �]0;owned� and �[2J here
$ orv rc.verbose=nothing ls rc.defaultheight=6 limit:page
 1 P�[2J   Evil �]0;owned� and �[2J here
$ orv summary rc.verbose=nothing | grep -c $'\x1b'
0
[exit 1]
$ orv summary rc.verbose=nothing
P�[2J           1               0%
1 project
$ cmp data/pending.data before.data
$ orv _get 1.description | od -An -c | head -2
   E   v   i   l     033   ]   0   ;   o   w   n   e   d  \a    
   a   n   d     033   [   2   J       h   e   r   e  \n
$ orv export | grep -o '"description":"[^"]*"'
"description":"Evil \u001b]0;owned\u0007 and \u001b[2J here"
$ orv 1 modify project:Q
Modifying task 1 'Evil �]0;owned� and �[2J here'.
Modified 1 task.
! The project 'P�[2J' has changed.  Project 'P�[2J' is 0% complete (0 of 0 tasks remaining).
! The project 'Q' has changed.  Project 'Q' is 0% complete (1 task remaining).
$ orv 1 done
Completed task 1 'Evil �]0;owned� and �[2J here'.
Completed 1 task.
! The project 'Q' has changed.  Project 'Q' is 100% complete (0 of 1 tasks remaining).
