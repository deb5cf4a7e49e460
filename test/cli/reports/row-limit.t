# The row limit is a count: a negative one limits nothing, like 0, and one past the largest
# count is no limit either; the count line never shows a negative or wrapped figure.
$ printf '%s\n' confirmation=off verbose=affected > orvrc
$ orv add one && orv add two && orv add three
$ orv ls limit:-1
 1 one
 3 three
 2 two
3 tasks
$ orv ls limit:4294967298
 1 one
 3 three
 2 two
3 tasks
$ orv ls limit:99999999999999999999
 1 one
 3 three
 2 two
3 tasks
$ orv ls limit:2
 1 one
 3 three
3 tasks, 2 shown
$ orv export limit:-5 | grep -c uuid
3
